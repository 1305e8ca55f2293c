#pragma once

// Registers the picture formats the program reads and writes (jpeg/jpg, PNG, GIF).
void InitPictureFormats();
