// The drawn sample files decode as the window layer will read them.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Joins the sample folder macro and a relative name with one slash, so "CUR/wrl.ani" becomes that
// folder followed by "/CUR/wrl.ani".
std::string SamplePath(const char* name) { return std::string(ORB_SAMPLE_DIR) + "/" + name; }

TEST(SampleFiles, PicturesAndIconDecodeAtTheirSizes) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"back/wr.jpg", 519, 377}, Case{"close.BMP", 28, 28},
                        Case{"pellow/pel.BMP", 28, 28}, Case{"icon/wrl.ico", 32, 32}}) {
    GError* error = nullptr;
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(SamplePath(c.name).c_str(), &error);
    // ASSERT stops the test at the first file that fails to decode and prints the loader's
    // message; each picture that did decode is released once its sizes are checked.
    ASSERT_NE(picture, nullptr) << c.name << ": " << (error ? error->message : "");
    EXPECT_EQ(gdk_pixbuf_get_width(picture), c.width) << c.name;
    EXPECT_EQ(gdk_pixbuf_get_height(picture), c.height) << c.name;
    g_object_unref(picture);
  }
}

TEST(SampleFiles, CursorIsAnAnimation) {
  GError* error = nullptr;
  GdkPixbufAnimation* cursor =
      gdk_pixbuf_animation_new_from_file(SamplePath("CUR/wrl.ani").c_str(), &error);
  ASSERT_NE(cursor, nullptr) << (error ? error->message : "");
  // An .ani cursor must load as a real animation rather than as one still frame; only its width is
  // checked.
  EXPECT_FALSE(gdk_pixbuf_animation_is_static_image(cursor));
  EXPECT_EQ(gdk_pixbuf_animation_get_width(cursor), 32);
  g_object_unref(cursor);
}

TEST(SampleFiles, BooksArePdfDocuments) {
  for (const char* name : {"lrnbooks/lrn1.pdf", "lrnbooks/lrn2.pdf"}) {
    std::ifstream in(SamplePath(name), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind starting at position 0 can only match at the very start, so this requires the version
    // line to open the file, while the end marker may sit anywhere.
    EXPECT_EQ(text.rfind("%PDF-1.4\n", 0), 0u) << name;
    EXPECT_NE(text.find("%%EOF"), std::string::npos) << name;
  }
}

}  // namespace
