#pragma once

// Expression engine: keyword table, token-class sets, integration and differentiation constants.
void InitCalc();
