// Test archives: ZIP files written entry by entry, including the ones a
// careful writer never makes (hostile names, links, lying sizes).
#ifndef SORVANTA_TESTS_BACKUP_ARCHIVE_BUILDER_H_
#define SORVANTA_TESTS_BACKUP_ARCHIVE_BUILDER_H_

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sorvanta::testing {

struct TestEntry {
  std::string name;
  std::string content;
  bool symlink = false;
};

// Writes the entries, in order, as a ZIP file at path. Contents are kept
// compressed with deflate, so a long run of one byte stays small.
inline void writeZip(const std::string& path, const std::vector<TestEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const TestEntry& e : entries) {
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << e.name;
    if (e.symlink)
      zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file under folder (relative path -> bytes), and every folder as a
// path with a trailing "/" and no bytes. A box's key snapshot (".keys"),
// which the store rewrites from the box file whenever it closes the box,
// is left out.
inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).generic_string();
    if (e.path().extension() == ".keys") continue;
    if (e.is_directory()) {
      out[rel + "/"] = "";
    } else {
      out[rel] = readFile(e.path());
    }
  }
  return out;
}

// The entries of a ZIP file in stored order: name and content.
inline std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  EXPECT_NE(archive, nullptr);
  if (!archive) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, i, 0, &st);
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(archive, i, 0);
    if (st.size > 0) {
      EXPECT_EQ(zip_fread(f, bytes.data(), st.size), static_cast<zip_int64_t>(st.size));
    }
    zip_fclose(f);
    out.emplace_back(st.name, bytes);
  }
  zip_discard(archive);
  return out;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_BACKUP_ARCHIVE_BUILDER_H_
