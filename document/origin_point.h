#pragma once

// Point slot 22 becomes the fixed origin O: a point at (0, 0), radius 0, with a white mark that
// cannot be dragged, its formulas compiled.
void ResetOriginPoint();
// The same with the formulas as typed, for a reader that compiles every formula afterwards.
void ResetOriginPointText();
