#include "CompoundFiles.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <stdexcept>

namespace gt::test {
namespace {

constexpr char kXmlHead[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

void putLittleEndian(std::string& bytes, std::size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

void writeCompoundFile(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& streams) {
  gsf_init();
  GError* error = nullptr;
  GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
  if (file == nullptr) {
    g_clear_error(&error);
    throw std::runtime_error("cannot write " + path);
  }
  GsfOutfile* root = gsf_outfile_msole_new(file);
  g_object_unref(file);
  for (const auto& [name, bytes] : streams) {
    GsfOutput* stream = gsf_outfile_new_child(root, name.c_str(), FALSE);
    gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    gsf_output_close(stream);
    g_object_unref(stream);
  }
  const bool written = gsf_output_close(GSF_OUTPUT(root));
  g_object_unref(root);
  if (!written) throw std::runtime_error("cannot write " + path);
}

void writeEncryptedOoxml(const std::string& path) {
  std::string info("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
  info += std::string(kXmlHead) +
          R"(<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption">)"
          R"(<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" )"
          R"(cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" )"
          R"(saltValue="AAAAAAAAAAAAAAAAAAAAAA=="/></encryption>)";
  std::string package(8, '\0');
  putLittleEndian(package, 0, 4096, 8);
  for (int i = 0; i < 4096; ++i) package.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  writeCompoundFile(path, {{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

}  // namespace gt::test
