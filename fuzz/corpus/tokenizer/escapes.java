int \u0061b = 1; // \u000a x
String s = "\u0022";
