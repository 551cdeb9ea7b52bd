/*
 * Keeps its node, and with it the settings block, across scene changes.
 */
#include "play/loader/runtime_config_container.h"

#include "platform/engine/engine.h"

void RuntimeConfigContainer::Awake() { engine().KeepAcrossScenes(node()); }
