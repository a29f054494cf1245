/*
 * Builds a format from loosely typed arguments and registers the class, its constructor and its
 * four fields with the runtime by name. The dynamic constructor fills in defaults and hands over
 * to the typed one.
 */
#include "framework/text/TextFormat.h"

#include "runtime/ClassBuilder.h"

namespace fw {

// The nine unnamed arguments, bold to indent, are accepted to keep the argument positions but are
// not stored. A null font becomes "_sans" and a null size 12.
TextFormat::TextFormat(const rt::Dynamic& font, const rt::Dynamic& size, const rt::Dynamic& color, const rt::Dynamic&, const rt::Dynamic&,
                       const rt::Dynamic&, const rt::Dynamic&, const rt::Dynamic&, const rt::Dynamic&, const rt::Dynamic&, const rt::Dynamic&,
                       const rt::Dynamic&, const rt::Dynamic& leading)
    : TextFormat(font.isNull() ? std::string("_sans") : font.toString(), size.isNull() ? 12 : size.toFloat(),
                 static_cast<std::uint32_t>(color.toInt()), leading.toFloat()) {}

static const bool registered = rt::ClassBuilder<TextFormat>("openfl.text.TextFormat")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic,
                                                rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .field<&TextFormat::font>("font")
                                   .field<&TextFormat::size>("size")
                                   .field<&TextFormat::color>("color")
                                   .field<&TextFormat::leading>("leading")
                                   .done();

}  // namespace fw
