// Decoding a whole GIF with giflib and composing its frames in order.
#include "tests/support/gif_frames.h"

#include <gif_lib.h>

namespace gif_frames {

// One screen surface lives through the whole loop and is copied after each frame, so pictures[i]
// and delays[i] describe the same moment. Until the last line ok stays false; a frame without a
// palette ends the decoding with the earlier pictures still in the result.
Decoded decode(const std::string& path) {
  Decoded d;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    d.error = "cannot open: " + std::string(GifErrorString(error));
    return d;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    d.error = "cannot decode: " + std::string(GifErrorString(gif->Error));
    DGifCloseFile(gif, &error);
    return d;
  }
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  platform::Surface screen(d.width, d.height);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // These values hold for a frame with no graphics control extension: no delay, and a
    // transparent index of -1, which no raster byte can equal.
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    // A frame's own palette takes precedence over the file's global one.
    const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (map == nullptr) {
      d.error = "frame " + std::to_string(i) + " has no palette";
      DGifCloseFile(gif, &error);
      return d;
    }
    const GifImageDesc& desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        if (index == control.TransparentColor) continue;
        // An index beyond the palette is drawn black instead of reading past the table.
        const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
        screen.set_pixel(desc.Left + x, desc.Top + y, platform::rgb(c.Red, c.Green, c.Blue));
      }
    }
    d.pictures.push_back(screen);
    d.delays.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  d.ok = true;
  return d;
}

}  // namespace gif_frames
