// The programs a test started and the programs those started: kept as this process's
// descendants (an orphan comes back here rather than to the system), and killed at the
// end so that none outlives the test and holds its runner's pipes open.
#pragma once

#include <vector>

namespace win::desk {

// This process adopts the orphaned programs of its descendants. Idempotent.
void AdoptOrphans();
// Kills every living descendant of this process (SIGKILL), children and grandchildren
// alike, until none is left; the process ids killed.
std::vector<unsigned long> KillDescendants();
// Kills one process of this process's tree (SIGKILL): a test's way to make a program die
// as a crash would; false when no living descendant has that id.
bool KillProcess(unsigned long pid);
// Asks one process of this process's tree to end (SIGTERM), as a system shutting down
// would; false when no living descendant has that id.
bool AskToEnd(unsigned long pid);

} // namespace win::desk
