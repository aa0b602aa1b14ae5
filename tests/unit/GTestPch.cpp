// Nothing of its own: the target that carries GoogleTest's precompiled header for the test programs.
