public class Main {
    public static void main(String[] args) {
        int x = 5;
        if (x > 3) {
            System.out.println("big");
        else {
            System.out.println("small");
        }
    }
}
