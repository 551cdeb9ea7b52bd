/*
 * Both kinds of feedback end in the same World::Vibrate call, and without a World they do nothing.
 */
#include "shell/components/taptic.h"

#include "shell/hub/world.h"

void Taptic::Notification(TapticPlugin::NotificationFeedback) {
  if (World* world = World::getInstance()) world->Vibrate();
}

void Taptic::Impact(TapticPlugin::ImpactFeedback) {
  if (World* world = World::getInstance()) world->Vibrate();
}
