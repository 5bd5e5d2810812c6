// The page's dialogs take the keyboard themselves: nothing to watch for.
