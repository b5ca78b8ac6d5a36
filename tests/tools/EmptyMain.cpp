// A program of nothing but the objects linked into it, whole: each call they make must find the
// library that answers it among what their own target declares.
int main() { return 0; }
