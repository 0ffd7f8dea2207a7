// The setup form: the one full screen that asks the five questions, confirms them and creates
// the data files.
#pragma once

// Runs the form on the bound console until the answers are confirmed, then shows
// "CREATING FILES.." and creates the data files. Returns after they are written; a file failure
// leaves it as a FileFailure.
void RunSetupForm();
