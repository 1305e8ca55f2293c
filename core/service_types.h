// Types the neighbour service tables mention; their definitions live with their own modules.
#pragma once

class TBitmap;
class TCanvas;
class TstringData;
struct TShownPicture;
