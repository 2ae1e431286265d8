class T {
	void m() {
		String s = "\u0041";
		if (s == "A") { int \u0061b = 1; }
		double d = 7 / 2;
		for (;;);
	}
