// A fresh folder for one test, removed with everything in it at the end.
#ifndef ORBENTA_PLATFORM_TESTING_SCRATCH_FOLDER_H_
#define ORBENTA_PLATFORM_TESTING_SCRATCH_FOLDER_H_

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace platform::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // A name that is taken already (by another process) is passed over.
    do {
      path_ = std::filesystem::temp_directory_path() /
              ("orb-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of `name` inside the folder, with the platform's separators.
  std::string File(std::string_view name) const { return (path_ / name).string(); }

  // Writes `bytes` to `name` (replacing it) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const {
    std::string path = File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The whole content of `name`.
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing

#endif  // ORBENTA_PLATFORM_TESTING_SCRATCH_FOLDER_H_
