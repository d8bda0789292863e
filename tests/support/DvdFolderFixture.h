// What the burning module's tests and the burning facade's share: a small authored DVD folder
// made at test time in a folder of their own, and the starburn module bound by name.
#pragma once

#include "libs/starburn/StarBurn.h"
#include "platform/win32/Windows.h"
#include "tests/support/DvdAuthoring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace starburn_test {

inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// <work>/dvd holding VIDEO_TS with one title; "" when the tools failed.
inline std::string MakeDvdFolder(const std::string& work) {
    const std::string dvd = work + "/dvd";
    return testing_vcl::MakeDvdFolder(dvd) ? dvd : "";
}

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void RemoveAll(const std::string& path) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

// The real module as the program loads it.
class LoadedStarBurn {
public:
    LoadedStarBurn() : module_(LoadLibraryA("starburn.dll")) {
        if (module_) {
            StarBurnBindApi(api_, [this](const char* name) {
                return reinterpret_cast<void*>(GetProcAddress(module_, name));
            });
        }
    }
    ~LoadedStarBurn() {
        if (module_) FreeLibrary(module_);
    }
    LoadedStarBurn(const LoadedStarBurn&) = delete;
    LoadedStarBurn& operator=(const LoadedStarBurn&) = delete;

    bool Bound() const { return StarBurnApiComplete(api_); }
    const StarBurnApi& Api() const { return api_; }

private:
    HMODULE module_;
    StarBurnApi api_;
};

// A suite of the module's own tests: a work folder of the suite's own, where the module's work
// folders land too, apart from other programs'; one authored DVD folder in it; and the module
// bound and started before each test. Suite names its folder by its kFolderPrefix.
template <class Suite>
class TDvdFolderSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work_ = MakeTempFolder(Suite::kFolderPrefix);
        setenv("TMPDIR", work_.c_str(), 1);
        dvd_ = MakeDvdFolder(work_);
    }
    static void TearDownTestSuite() { RemoveAll(work_); }

    void SetUp() override {
        ASSERT_TRUE(sdk_.Bound());
        ASSERT_EQ(sdk_.Api().StarBurn_UpStartEx(), STARBURN_OK);
        ASSERT_FALSE(dvd_.empty()) << "ffmpeg or dvdauthor failed";
    }

    static inline std::string work_, dvd_;
    LoadedStarBurn sdk_;
};

}  // namespace starburn_test
