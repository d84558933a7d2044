#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// A fresh folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// Points an environment variable at a value for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_;
};

// A temporary Windows directory, in effect while the object lives.
class ScopedWindowsDir : public TempDir {
public:
    ScopedWindowsDir() : env_("MIROVANE_WINDIR", path().string()) {}

private:
    ScopedEnv env_;
};

} // namespace test
