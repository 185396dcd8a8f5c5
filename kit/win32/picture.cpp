/*
 * Loads pictures for picture controls and buttons. LoadStretchedPicture makes a button-face bitmap
 * of the wanted size and hands it to DrawPicture. That function tries a bitmap file, then a bitmap
 * resource, stretching either with StretchBitmap; then a JPG or GIF resource, else the file's
 * bytes, decoded by the OLE picture loader and rendered at size. LoadButtonPicture tries only
 * bitmaps, with the system's colour mapping, and BitmapSize reads a bitmap's pixel size.
 */
#include "kit/win32/picture.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kit::win32 {

namespace {

// HIMETRIC units per inch, the unit IPicture reports its size in.
constexpr long kHimetricPerInch = 2540;

// Draws a bitmap stretched onto the target.
void StretchBitmap(HDC target, HBITMAP source, int width, int height) {
  // A bitmap must be selected into its own memory DC to be a StretchBlt source; the old object
  // goes back before the DC is deleted.
  HDC source_dc = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source_dc, source);
  const SIZE size = BitmapSize(source);
  // HALFTONE averages pixels when shrinking, and after choosing it the brush origin must be reset,
  // hence the next line.
  SetStretchBltMode(target, HALFTONE);
  SetBrushOrgEx(target, 0, 0, nullptr);
  StretchBlt(target, 0, 0, width, height, source_dc, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(source_dc, old);
  DeleteDC(source_dc);
}

std::vector<char> ResourceBytes(const std::string& name) {
  HMODULE module = GetModuleHandleA(nullptr);
  // Types are tried in order; the first resource found and locked wins, else the result is empty
  // and the caller reads the file.
  for (const char* type : {"JPG", "GIF"}) {
    HRSRC found = FindResourceA(module, name.c_str(), type);
    if (found == nullptr) continue;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) continue;
    const char* begin = static_cast<const char*>(bytes);
    // SizeofResource gives the byte count of the copied resource.
    return std::vector<char>(begin, begin + SizeofResource(module, found));
  }
  return {};
}

std::vector<char> FileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file; a missing or unreadable file gives an empty vector.
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes `bytes` with the system's OLE picture loader. The caller releases
// the picture.
IPicture* DecodePicture(const std::vector<char>& bytes) {
  // No bytes from either a resource or a file means nothing to decode.
  if (bytes.empty()) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return nullptr;
  // The loader reads from a stream, so the bytes are copied into movable global memory that a
  // stream can wrap.
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // The stream owns and frees the memory from here on.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    // The stream was not created, so the memory was never handed over and is freed here.
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  // On failure picture is set to null, which the caller reads as no picture.
  if (FAILED(OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(&picture)))) {
    picture = nullptr;
  }
  // The stream was made with delete-on-release, so releasing it frees the global memory.
  stream->Release();
  return picture;
}

void RenderPicture(HDC target, IPicture* picture, int width, int height) {
  OLE_XSIZE_HIMETRIC picture_width = 0;
  OLE_YSIZE_HIMETRIC picture_height = 0;
  // Width and height come in HIMETRIC, 2540 to the inch.
  picture->get_Width(&picture_width);
  picture->get_Height(&picture_height);
  // IPicture's source rectangle runs bottom-up in HIMETRIC.
  picture->Render(target, 0, 0, width, height, 0, picture_height, picture_width, -picture_height,
                  nullptr);
}

// The picture `file` drawn onto `target` by the first loader that reads it.
bool DrawPicture(HDC target, const std::string& file, int width, int height) {
  // First as a bitmap file, then as a bitmap resource of this program with that name.
  HANDLE bitmap = LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (bitmap == nullptr) {
    bitmap = LoadImageA(GetModuleHandleA(nullptr), file.c_str(), IMAGE_BITMAP, 0, 0, 0);
  }
  if (bitmap != nullptr) {
    // Stretched to exactly width by height, then deleted since only its pixels are kept.
    StretchBitmap(target, static_cast<HBITMAP>(bitmap), width, height);
    DeleteObject(bitmap);
    return true;
  }
  std::vector<char> bytes = ResourceBytes(file);
  // A JPG or GIF resource of that name comes before a file.
  if (bytes.empty()) bytes = FileBytes(file);
  // OLE must be ready on this thread for the picture loader; a second
  // initialisation only counts up.
  const HRESULT ole = CoInitialize(nullptr);
  IPicture* picture = DecodePicture(bytes);
  if (picture != nullptr) {
    RenderPicture(target, picture, width, height);
    picture->Release();
  }
  // Uninitialises only after a successful CoInitialize (S_OK or S_FALSE), so each counted
  // initialisation is matched once and a failed one, such as a different apartment mode, leaves
  // OLE as it was.
  if (SUCCEEDED(ole)) CoUninitialize();
  return picture != nullptr;
}

}  // namespace

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // A null handle or a failed GetObjectW gives 0 by 0, which callers treat as no picture.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

HBITMAP LoadStretchedPicture(const std::string& file, int width, int height) {
  // The bitmap is made compatible with the screen, not with the new memory DC, whose default
  // bitmap is 1 by 1 monochrome.
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP result = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (result == nullptr) {
    DeleteDC(target);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(target, result);
  const RECT all{0, 0, width, height};
  // Areas the picture leaves unpainted, such as transparent GIF pixels, keep the button-face
  // colour.
  FillRect(target, &all, GetSysColorBrush(COLOR_BTNFACE));
  const bool drawn = DrawPicture(target, file, width, height);
  // The bitmap is deselected before returning so the caller can select it into another DC.
  SelectObject(target, old);
  DeleteDC(target);
  if (!drawn) {
    // Nothing drawn means nothing returned, so the filled bitmap is freed here.
    DeleteObject(result);
    return nullptr;
  }
  return result;
}

HBITMAP LoadButtonPicture(const std::string& file) {
  // The same mapping applies to both the file and the resource attempt.
  constexpr UINT kMapping = LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS;
  HANDLE bitmap = LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | kMapping);
  if (bitmap == nullptr) {
    bitmap = LoadImageA(GetModuleHandleA(nullptr), file.c_str(), IMAGE_BITMAP, 0, 0, kMapping);
  }
  return static_cast<HBITMAP>(bitmap);
}

}  // namespace kit::win32
