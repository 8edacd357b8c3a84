// The article viewer.
#pragma once

// Shows article `article`, opened from section `choice`; returns with the
// whole screen as the window and the background drawn.
void reader(int article, int choice);
