// Placeholder until the form is built: the run goes straight from start-up to closing.
#include "form/SetupForm.h"

void RunSetupForm() {}
