#include "com/tessary/event/TessaryEvent.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::event {

namespace {
const bool registered = rt::ClassBuilder<TessaryEvent>("com.tessary.event.TessaryEvent")
                            .constructor<int, std::string>()
                            .field<&TessaryEvent::type>("type")
                            .field<&TessaryEvent::data1>("data1")
                            .done();
}  // namespace

}  // namespace com::tessary::event
