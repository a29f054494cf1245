/*
 * Recognises music records by their type name and builds a Sound from each, with pan and volume
 * widened to doubles.
 */
#include "com/tessary/io/SoundReader.h"

#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/models/Sound.h"

namespace com::tessary::io {

using tdx::TdxMusic;

bool SoundReader::accepts(const std::string& typeName) const { return typeName == TdxMusic::TDX_MUSIC->getName(); }

models::ResourcePtr SoundReader::read(::tdx::core::TdxObject& view) {
    // The cast is unchecked, so the view must be a record whose type name accepts() takes.
    auto& v = static_cast<TdxMusic&>(view);
    return std::make_shared<models::Sound>(v.getId(), v.getName(), v.getStream(), v.getLoop(),
                                           static_cast<double>(v.getPan()), static_cast<double>(v.getVolume()),
                                           v.getType(), v.getAtlasID());
}

}  // namespace com::tessary::io
