// Entry point of VARNEL KORVANE: the framework's application start-up.
#include "app/KorvaneApplication.h"

START_JUCE_APPLICATION(varnel::KorvaneApplication)
