package demo.app;

import java.util.*;

/** A class. */
@SuppressWarnings("unchecked")
public class Main {
    // a comment
    static final String TEXT = """
        text block "quoted"
        """;
    public static void main(String[] args) {
        char c = '\n'; int x = 0x1F + 1_000 + 3.5e-2f;
        /* open
           comment */ System.out.println("<b>&amp;</b>" + c + x);
    }
}
