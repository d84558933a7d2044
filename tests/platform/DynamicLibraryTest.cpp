/*
 * Checks the platform wrapper for shared libraries: a test library loads and its export resolves
 * and runs, while bad paths, non-library files, unknown exports and null handles give null instead
 * of failing.
 */
#include "platform/DynamicLibrary.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibrary, LoadsLooksUpAndFrees)
{
    const platform::LibraryHandle library = platform::LoadLibrary(TEST_LIBRARY_PATH);
    ASSERT_NE(library, nullptr);
    const auto answer = reinterpret_cast<int (*)()>(platform::GetProcAddress(library, "MirovaneTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(platform::GetProcAddress(library, "NoSuchExport"), nullptr);
    platform::FreeLibrary(library);
}

TEST(DynamicLibrary, MissingOrBrokenLibrariesGiveNull)
{
    test::TempDir folder;
    // The file exists but holds text, so the loader has to reject it for its content and not for a
    // missing path.
    folder.write("MPR.DLL", "not a library");
    EXPECT_EQ(platform::LoadLibrary((folder / "MPR.DLL").string()), nullptr);
    EXPECT_EQ(platform::LoadLibrary((folder / "absent.so").string()), nullptr);
    // On the search path, but not named by a path.
    EXPECT_EQ(platform::LoadLibrary("libc.so.6"), nullptr);
    EXPECT_EQ(platform::GetProcAddress(nullptr, "MirovaneTestAnswer"), nullptr);
    platform::FreeLibrary(nullptr);
}

} // namespace
