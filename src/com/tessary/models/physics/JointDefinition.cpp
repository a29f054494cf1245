/*
 * Makes the joint record available by name, so that scripts can create one from a single integer,
 * read and write its settings, and refer to the joint kinds through named constants.
 */
#include "com/tessary/models/physics/JointDefinition.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::physics {

namespace {
using J = JointDefinition;
// The registration happens as a side effect of initialising this constant. One record serves the
// distance, revolute and line kinds alike, so angle, translation, motor and damping settings are
// all reachable whatever kind holds. A member added to the struct needs its own entry here before
// scripts can reach it, and the strings have to stay as they are when a C++ member is renamed.
const bool registered = rt::ClassBuilder<J>("com.tessary.models.physics.JointDefinition")
                            .constructor<int>()
                            .field<&J::kind>("kind")
                            .field<&J::ID>("ID")
                            .field<&J::actor1>("actor1")
                            .field<&J::actor2>("actor2")
                            .field<&J::collideConnected>("collideConnected")
                            .field<&J::dampingRatio>("dampingRatio")
                            .field<&J::frequencyHz>("frequencyHz")
                            .field<&J::enableLimit>("enableLimit")
                            .field<&J::enableMotor>("enableMotor")
                            .field<&J::lowerAngle>("lowerAngle")
                            .field<&J::upperAngle>("upperAngle")
                            .field<&J::maxMotorTorque>("maxMotorTorque")
                            .field<&J::motorSpeed>("motorSpeed")
                            .field<&J::lowerTranslation>("lowerTranslation")
                            .field<&J::upperTranslation>("upperTranslation")
                            .field<&J::maxMotorForce>("maxMotorForce")
                            .field<&J::localAxisAX>("localAxisAX")
                            .field<&J::localAxisAY>("localAxisAY")
                            .staticConstant<&J::DISTANCE>("DISTANCE")
                            .staticConstant<&J::REVOLUTE>("REVOLUTE")
                            .staticConstant<&J::LINE>("LINE")
                            .done();
}  // namespace

}  // namespace com::tessary::models::physics
