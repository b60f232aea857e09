// The window front end grows here.
