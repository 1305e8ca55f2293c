// While work is under way, no window of the program closes and none is deleted. The work pumps
// events, so a close box clicked meanwhile, or a close that a handler run by the pump asks for,
// would close or delete a window whose handler is still on the stack under the work. Such a close
// stops the work instead, and is carried out once the handler that started the work has returned,
// with whatever the close then asks; a deletion waits the same way. A close asked again while one
// is held, or while the question a close asks is up, changes nothing.
#pragma once

// Holds them from now on (once; later calls do nothing).
void HoldWindowRequestsDuringWork();
