// Which stickers must be drawn again because the values they show may have changed.
#pragma once

// Marks for rendering the stickers that show a changed name, and every sticker that shows a
// curve or point sequence (whose values change with anything) when some name changed.
void MarkStickersForRewrite();
