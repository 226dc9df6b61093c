// Gives the precompiled header of its target something to be built for.
