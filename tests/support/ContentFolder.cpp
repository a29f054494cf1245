#include "support/ContentFolder.h"

#include "bkcontent/ContentTool.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "tdx/io/ByteBuffer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

ContentFolder::ContentFolder(const std::string& description, bool sounds) : scratch("content") {
    bkcontent::ContentTool::Options options;
    options.sounds = sounds;
    bkcontent::ContentTool::buildText(description, "test.json", scratch.path(), scratch.path(), options);
}

ContentFolder::ContentFolder() : scratch("content") {}

std::unique_ptr<ContentFolder> ContentFolder::sampleGame() {
    std::unique_ptr<ContentFolder> folder(new ContentFolder());
    bkcontent::ContentTool::Options options;
    options.sounds = false;
    bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game.json", folder->path(), options);
    return folder;
}

bool ContentFolder::exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

std::vector<std::uint8_t> ContentFolder::bytes(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<tdx::io::TdxReader> ContentFolder::read(const std::string& relative) const {
    auto reader = std::make_shared<tdx::io::TdxReader>(com::tessary::io::tdx::Typedefs::get(), false, true);
    reader->readData(tdx::io::ByteBuffer::make(bytes(relative), relative));
    return reader;
}

}  // namespace testsupport
