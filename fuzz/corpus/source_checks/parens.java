public class Main {
    public static void main(String[] args) {
        int i = 0;
        while (i < 3
        {
            i++;
        }
        for (int j = 0; j < 3; j++ {
        }
        System.out.println("a" + (i + 1);
    }
}
