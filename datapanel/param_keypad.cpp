/*
 * One table for the whole program, built at the first call and kept until exit.
 */
#include "datapanel/param_keypad.h"

TParamKeypad& ParamKeypad() {
    static TParamKeypad table;
    return table;
}
