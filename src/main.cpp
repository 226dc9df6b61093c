// Placeholder replaced by the start-up work; builds the layers so the tree can be checked.
int main() { return 0; }
