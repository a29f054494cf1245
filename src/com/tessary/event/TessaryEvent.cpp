/*
 * Makes the event record available to scripts by name: its constructor, its two fields and its
 * numeric codes. There is no other behaviour here; the work happens once, when the constant below
 * is initialised. Scripts can then build an event, queue it through EventMaster and compare its
 * type with the named codes instead of bare numbers.
 */
#include "com/tessary/event/TessaryEvent.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::event {

namespace {
// Each string is paired by hand with a C++ member, so a new code in the header stays unknown to
// scripts until it gets a line here. Reading AD_LOADED by name, for example, gives 102. The
// constructor's type list has to match the C++ constructor that takes a code and a text. The codes
// are registered as constants because they are constexpr, whereas EventMaster's kinds are
// variables and are registered as static fields.
const bool registered = rt::ClassBuilder<TessaryEvent>("com.tessary.event.TessaryEvent")
                            .constructor<int, std::string>()
                            .field<&TessaryEvent::type>("type")
                            .field<&TessaryEvent::data1>("data1")
                            .staticConstant<&TessaryEvent::AD_USER_OPEN>("AD_USER_OPEN")
                            .staticConstant<&TessaryEvent::AD_USER_CLOSE>("AD_USER_CLOSE")
                            .staticConstant<&TessaryEvent::AD_LOADED>("AD_LOADED")
                            .staticConstant<&TessaryEvent::AD_FAILED>("AD_FAILED")
                            .staticConstant<&TessaryEvent::AD_CLICKED>("AD_CLICKED")
                            .staticConstant<&TessaryEvent::FULL_AD_USER_OPEN>("FULL_AD_USER_OPEN")
                            .staticConstant<&TessaryEvent::FULL_AD_USER_CLOSE>("FULL_AD_USER_CLOSE")
                            .staticConstant<&TessaryEvent::FULL_AD_LOADED>("FULL_AD_LOADED")
                            .staticConstant<&TessaryEvent::FULL_AD_FAILED>("FULL_AD_FAILED")
                            .staticConstant<&TessaryEvent::FULL_AD_CLICKED>("FULL_AD_CLICKED")
                            .staticConstant<&TessaryEvent::GAME_CENTER_READY>("GAME_CENTER_READY")
                            .staticConstant<&TessaryEvent::GAME_CENTER_SCORE>("GAME_CENTER_SCORE")
                            .staticConstant<&TessaryEvent::GAME_CENTER_ACHIEVEMENT>("GAME_CENTER_ACHIEVEMENT")
                            .staticConstant<&TessaryEvent::GAME_CENTER_ACHIEVEMENT_RESET>("GAME_CENTER_ACHIEVEMENT_RESET")
                            .staticConstant<&TessaryEvent::GAME_CENTER_READY_FAIL>("GAME_CENTER_READY_FAIL")
                            .staticConstant<&TessaryEvent::GAME_CENTER_SCORE_FAIL>("GAME_CENTER_SCORE_FAIL")
                            .staticConstant<&TessaryEvent::GAME_CENTER_ACHIEVEMENT_FAIL>("GAME_CENTER_ACHIEVEMENT_FAIL")
                            .staticConstant<&TessaryEvent::GAME_CENTER_ACHIEVEMENT_RESET_FAIL>("GAME_CENTER_ACHIEVEMENT_RESET_FAIL")
                            .staticConstant<&TessaryEvent::KEYBOARD_EVENT>("KEYBOARD_EVENT")
                            .staticConstant<&TessaryEvent::KEYBOARD_DONE>("KEYBOARD_DONE")
                            .staticConstant<&TessaryEvent::KEYBOARD_SHOW>("KEYBOARD_SHOW")
                            .staticConstant<&TessaryEvent::KEYBOARD_HIDE>("KEYBOARD_HIDE")
                            .done();
}  // namespace

}  // namespace com::tessary::event
