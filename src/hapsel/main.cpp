// hapsel: adds hydrogens to a macromolecular model and orients its adjustable groups.
int main(int, char**) { return 0; }
