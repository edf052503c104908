/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace talvenor::testing {

// A fresh folder per test, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "talvenor-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside tmpl itself, so path_ can be set only afterwards.
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~ScratchDir() {
        // With an error_code a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace talvenor::testing
