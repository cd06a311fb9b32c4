#include "engine/JpegDecoder.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>

namespace engine {

namespace {

// The library reports a fatal error by a jump back to the call that set it up. The functions that set
// a jump hold nothing that needs destroying, so the jump skips no clean-up.
struct _Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void _fail(j_common_ptr info) { std::longjmp(reinterpret_cast<_Errors*>(info->err)->jump, 1); }
void _quiet(j_common_ptr) {}  // warnings are counted, not printed

// The bytes of one premultiplied opaque word, in memory order.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE _WORDS = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE _WORDS = JCS_EXT_ARGB;
#endif

bool _start(jpeg_decompress_struct& info, _Errors& errors, const uint8_t* data, size_t size,
            const ImageHeader& checked) {
  if (setjmp(errors.jump)) return false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.jpeg_color_space != JCS_YCbCr || info.num_components != 3) return false;
  info.out_color_space = _WORDS;
  if (info.image_width != static_cast<JDIMENSION>(checked.width) ||
      info.image_height != static_cast<JDIMENSION>(checked.height))
    return false;
  return jpeg_start_decompress(&info) && info.output_components == 4 && info.output_width == info.image_width &&
         info.output_height == info.image_height && errors.manager.num_warnings == 0;
}

// Rows decoded between two pauses of a decoder that gives way: about a tenth of a millisecond.
constexpr JDIMENSION _PAUSE_ROWS = 32;

bool _readRows(jpeg_decompress_struct& info, _Errors& errors, uint32_t* words, const DecodePause& pause) {
  if (setjmp(errors.jump)) return false;
  const JDIMENSION w = info.output_width, h = info.output_height;
  JDIMENSION nextPause = 0;
  while (info.output_scanline < h) {
    if (pause && info.output_scanline >= nextPause) {
      if (!pause()) return false;
      nextPause = info.output_scanline + _PAUSE_ROWS;
    }
    JSAMPROW rows[4];
    for (JDIMENSION k = 0; k < 4; ++k)
      rows[k] = reinterpret_cast<JSAMPROW>(words + static_cast<size_t>(std::min(info.output_scanline + k, h - 1)) * w);
    if (jpeg_read_scanlines(&info, rows, 4) == 0) return false;
  }
  // Warnings (data cut short, a damaged stream) are the general decoder's to judge.
  return jpeg_finish_decompress(&info) && errors.manager.num_warnings == 0;
}

}  // namespace

TexturePtr decodeCommonJpeg(const uint8_t* data, size_t size, const ImageHeader& checked,
                            const DecodePause& pause) {
  if (!data || size == 0) return nullptr;
  jpeg_decompress_struct info;
  _Errors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = _fail;
  errors.manager.output_message = _quiet;
  jpeg_create_decompress(&info);
  TexturePtr texture;
  if (_start(info, errors, data, size, checked)) {
    texture = Texture::createUnset(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (!_readRows(info, errors, texture->data(), pause)) texture.reset();
  }
  jpeg_destroy_decompress(&info);
  if (texture) texture->setPixelsPerPoint(1);
  return texture;
}

}  // namespace engine
