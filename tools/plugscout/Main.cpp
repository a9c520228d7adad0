// plugscout: tells the installer which of the maker's USB audio interfaces is plugged in.
// Takes no arguments, prints nothing; the exit code is the product id found, or 0.
#include "InterfaceSearch.h"
#include "SystemDeviceSource.h"

int main()
{
    plugscout::SystemDeviceSource source;
    return plugscout::findInterface(source);
}
