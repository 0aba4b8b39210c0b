/*
 * Ties the abstract mixer interface to its ALSA implementation.
 */
#include "platform/mixer/CMixerDevice.h"

#include "platform/mixer/CAlsaMixerSystem.h"

std::unique_ptr<CMixerSystem> CMixerSystem::CreateAlsa()
{
    return std::make_unique<CAlsaMixerSystem>();
}
