/*
 * Carries messages over the derived class's memGet and memSet, using each message's address and
 * size; afterRead runs only when a read moved at least one byte.
 */
#include "device/backend/LocalUsbBackend.h"

namespace VRN
{

int LocalUSBVarnelDeviceBackend::readMessage(IMessage& message)
{
    const int transferred = memGet(message.data(), message.getSize(), message.getAddress());
    if (transferred >= 1)
        message.afterRead();
    return transferred;
}

int LocalUSBVarnelDeviceBackend::writeMessage(IMessage& message)
{
    message.beforeWrite();
    return memSet(message.data(), message.getSize(), message.getAddress());
}

} // namespace VRN
