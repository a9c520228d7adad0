// procstop: ends every running instance of VARNEL KORVANE before the installer replaces
// its files. Takes no arguments, prints nothing and always exits with 0.
#include "InstanceStop.h"
#include "SystemProcessTable.h"

int main()
{
    procstop::SystemProcessTable table;
    procstop::stopInstances(table);
    return 0;
}
