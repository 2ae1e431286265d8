import java.util.Scanner;

public class Main {
    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        String answer = in.nextLine();
        if (answer == "да") {
            System.out.println("Хорошо");
        }
        if (in.nextLine() != "нет") { }
        if (answer == null) { }
        int x = 5;
        if (x > 3);
        {
            System.out.println("big");
        }
        for (int i = 0; i < 3; i++);
            System.out.println("loop");
        int k = 0;
        while (k < 10 && args.length > k) k++;
        String s = "abc";
        s.toUpperCase();
        s = s.trim();
        int sum = 10, n = 4;
        double avg = sum / n;
        double ok = (double) sum / n;
        double half = (sum + 1) / 2;
        double mixed = sum / 2.0;
        boolean done = false;
        if (done = true) { }
        while (done = false) { }
        String line;
        if ((line = "x") != null) { }
        do {
            k--;
        } while (k > 0);
        char c = s.charAt(0);
        if (c == 'a') { }
        if (s.length() == 3) { }
        if (args[0] == "x") { }
        avg = sum / n;
    }
}
