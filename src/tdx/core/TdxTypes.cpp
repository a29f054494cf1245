/*
 * Defines one shared descriptor per basic type, which other code tells apart by pointer.
 */
#include "tdx/core/TdxTypes.h"

namespace tdx::core {

const TdxTypePtr TdxTypes::BOOLEAN = std::make_shared<TdxType>("boolean", 1);
const TdxTypePtr TdxTypes::INTEGER = std::make_shared<TdxType>("integer", 4);
const TdxTypePtr TdxTypes::FLOAT = std::make_shared<TdxType>("float", 4);
const TdxTypePtr TdxTypes::STRING = std::make_shared<TdxType>("string", 4);
const TdxTypePtr TdxTypes::LIST = std::make_shared<TdxType>("list", 4);
// Four bytes of typecode and four of payload.
const TdxTypePtr TdxTypes::DYNAMIC = std::make_shared<TdxType>("dynamic", 8);

}  // namespace tdx::core
