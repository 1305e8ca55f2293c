// The short system beeps of messages. Tests replace the sound with a recorder.
#pragma once

#include <functional>

// The kinds the message dialog asks for.
constexpr unsigned kBeepAsterisk = 64;    // warnings
constexpr unsigned kBeepExclamation = 48; // errors
constexpr unsigned kBeepDefault = 0;

void SystemBeep(unsigned kind = kBeepDefault);

// An empty handler restores the real beep.
void SetBeepHandler(std::function<void(unsigned kind)> handler);
