// Types the neighbour service tables mention; their definitions live with their own modules.
#pragma once

class TBitmap;
class TCanvas;
class ScaleSubT;
class TstringData;
struct TTarvikfunction;
struct TEquationFunction;
