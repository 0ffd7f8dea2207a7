// The setup form: the one full screen that asks the questions, confirms them and creates
// the data files.
#pragma once

// Runs the form on the bound console until the answers are confirmed, each stored in
// gLotterySettings, then shows "CREATING FILES.." and creates the data files from that record.
// Returns after they are written; a file failure leaves it as a FileFailure.
void RunSetupForm();
