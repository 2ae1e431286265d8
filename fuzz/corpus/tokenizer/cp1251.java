String s = "Привет";
