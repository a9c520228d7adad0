#pragma once
// Puts the PELLO's measurement windows and auto-setup wizard behind the page's window hooks
// (windowContents): the program does it once before it builds its first PELLO page.

namespace varnel::component::pello
{
void installWizardWindows();
} // namespace varnel::component::pello
